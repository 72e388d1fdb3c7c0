// The parallel-circuit drill in a desktop window.
#include "drills/bramlin/bramlin.h"
#include "services/backends/desktop/desktop.h"

int main(int argc, char** argv)
{
    return drills::run_on_desktop("bramlin", argc, argv, drills::run_bramlin, drills::bramlin_round);
}
