#pragma once

// Paths of the checkout and of the build that tests and test tools read. Each target that uses one
// has it defined in a source of its own that the build generates (tav_build_paths in
// cmake/tav.cmake): as compile definitions they would put the checkout's path into every object of
// the target, and a clone in another folder would not find them in the compiler cache.
namespace tav::test {

extern const char kSourceFolder[];          // the checkout
extern const char kTestDataFolder[];        // tests/data of the checkout
extern const char kShippedFilesFolder[];    // app/dist of the checkout: the files the program ships
extern const char kTestProgramFolder[];     // the program folder of the program's tests
extern const char kShippedProgramFolder[];  // the program folder that the build lays out
extern const char kSampleLibraryFolder[];   // the script class libraries of the scripting tests
extern const char kProgramFile[];           // tavcmdr
extern const char kWindowProbeFile[];       // the program up to its first window
extern const char kBareQtWindowFile[];      // a bare Qt program with one window

}  // namespace tav::test
