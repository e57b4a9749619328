#include "Lumenfind.h"

#include "platform/log/Log.h"

int Lumenfind::main(int, char**) {
    platform::Log::info("lumenfind", "starting");
    return 0;
}
