/*
 * Passes the arguments to RunProgram; its result becomes the exit code.
 */
#include "ui/Program.h"

int main(int argc, char** argv)
{
    return quillon::RunProgram(argc, argv);
}
