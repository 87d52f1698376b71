// The smallest Windows GUI program: it exists to carry the resource object through a real link.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    return 0;
}
