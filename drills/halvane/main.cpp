// The voltmeter drill in a desktop window.
#include "drills/halvane/halvane.h"
#include "services/backends/desktop/desktop.h"

int main(int argc, char** argv)
{
    return drills::run_on_desktop("halvane", argc, argv, drills::run_halvane, drills::halvane_round);
}
