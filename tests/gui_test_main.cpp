// Main of the GUI tests: one QApplication on the platform the environment names (offscreen).
#include <gtest/gtest.h>

#include <QApplication>
#include <cstring>

int main(int argc, char** argv) {
    // Test discovery runs the binary without the test environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // --fontconfig-file=PATH: the fonts the windows get are only those that file offers. Fontconfig
    // reads it when the application first looks for a font.
    constexpr char fontsOption[] = "--fontconfig-file=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], fontsOption, sizeof fontsOption - 1) == 0) {
            qputenv("FONTCONFIG_FILE", argv[i] + sizeof fontsOption - 1);
        }
    }
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
