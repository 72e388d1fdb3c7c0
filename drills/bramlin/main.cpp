// The parallel-circuit drill in a desktop window.
#include "drills/bramlin/bramlin.h"
#include "services/backends/desktop/desktop.h"

int main()
{
    return drills::run_on_desktop("bramlin", drills::run_bramlin);
}
