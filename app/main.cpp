#include "app/lanwake_main.h"

int main(int argc, char* argv[]) {
    return app::LanwakeMain(argc, argv);
}
