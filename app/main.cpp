// The wobble executable: everything but this line lives in the app library, so tests can run
// the command line in-process.
#include "app/src/Host.h"

int main(int argc, char** argv) {
    return app::Main(argc, argv);
}
