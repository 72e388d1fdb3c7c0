// The colour-code drill in a desktop window.
#include "drills/pellatch/pellatch.h"
#include "services/backends/desktop/desktop.h"

int main()
{
    return drills::run_on_desktop("pellatch", drills::run_pellatch);
}
