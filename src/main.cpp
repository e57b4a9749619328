/*
 * Hands the command line on and returns the exit code.
 */
#include "Lumenfind.h"

int main(int argc, char** argv) {
    return Lumenfind::main(argc, argv);
}
