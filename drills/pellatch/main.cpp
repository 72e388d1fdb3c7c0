// The colour-code drill in a desktop window.
#include "drills/pellatch/pellatch.h"
#include "services/backends/desktop/desktop.h"

int main(int argc, char** argv)
{
    return drills::run_on_desktop("pellatch", argc, argv, drills::run_pellatch, drills::pellatch_round);
}
