// Stands in for an installed program that is running: it waits until it is
// killed.

#include <unistd.h>

int main()
{
    for (;;)
        ::pause();
}
