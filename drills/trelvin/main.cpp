// The series-parallel drill in a desktop window.
#include "drills/trelvin/trelvin.h"
#include "services/backends/desktop/desktop.h"

int main(int argc, char** argv)
{
    return drills::run_on_desktop("trelvin", argc, argv, drills::run_trelvin, drills::trelvin_round);
}
