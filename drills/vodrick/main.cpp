// The series-circuit drill in a desktop window.
#include "drills/vodrick/vodrick.h"
#include "services/backends/desktop/desktop.h"

int main(int argc, char** argv)
{
    return drills::run_on_desktop("vodrick", argc, argv, drills::run_vodrick, drills::vodrick_round);
}
