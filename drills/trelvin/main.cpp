// The series-parallel drill in a desktop window.
#include "drills/trelvin/trelvin.h"
#include "services/backends/desktop/desktop.h"

int main()
{
    return drills::run_on_desktop("trelvin", drills::run_trelvin);
}
