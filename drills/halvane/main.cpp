// The voltmeter drill in a desktop window.
#include "drills/halvane/halvane.h"
#include "services/backends/desktop/desktop.h"

int main()
{
    return drills::run_on_desktop("halvane", drills::run_halvane);
}
