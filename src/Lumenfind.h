#pragma once
// The application: builds the runtime and the game and runs the loop.

class Lumenfind {
public:
    static int main(int argc, char** argv);
};
