/*
 * Builds the application object and returns exec()'s result as the exit code.
 */
#include "core/zarvel.h"

int main()
{
    Zarvel zarvel;
    return zarvel.exec();
}
