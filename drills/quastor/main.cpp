// The Ohm's-law drill in a desktop window.
#include "drills/quastor/quastor.h"
#include "services/backends/desktop/desktop.h"

int main(int argc, char** argv)
{
    return drills::run_on_desktop("quastor", argc, argv, drills::run_quastor, drills::quastor_round);
}
