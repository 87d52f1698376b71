/*
 * Runs the viewer's project and exits with the result of forms::start.
 */
#include "project.h"

int main(int, char **argv)
{
    return forms::start(viewer::project(), argv[0]);
}
