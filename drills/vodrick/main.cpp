// The series-circuit drill in a desktop window.
#include "drills/vodrick/vodrick.h"
#include "services/backends/desktop/desktop.h"

int main()
{
    return drills::run_on_desktop("vodrick", drills::run_vodrick);
}
