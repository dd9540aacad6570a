#include "app/qt/lanwake_main.h"

int main(int argc, char* argv[]) {
    return app::LanwakeMain(argc, argv);
}
