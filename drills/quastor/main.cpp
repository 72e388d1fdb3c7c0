// The Ohm's-law drill in a desktop window.
#include "drills/quastor/quastor.h"
#include "services/backends/desktop/desktop.h"

int main()
{
    return drills::run_on_desktop("quastor", drills::run_quastor);
}
