# What the Windows build adds to the common one.

# Everything linked in (the C++ runtime, threads, SDL2, libpng, zlib), so the
# programs run from any folder without a DLL beside them.
add_link_options(-static -static-libgcc -static-libstdc++)
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)

# Tests run under Wine, in a prefix and home of their own inside the build
# directory, never the user's.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/windows/wine-run ${CMAKE_BINARY_DIR}/wine)
# The tests are listed when they run, so that building needs no Wine.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
set(VEXO_LINUX_BIN "" CACHE PATH "bin/ of the Linux build, for the test that the two give the same bytes")

# The window is a GUI program, which Explorer starts without a console; the
# runner and the level tool are console programs.
macro(vexo_windows_programs)
  foreach(program vexoedit-headless vexolevel vexoedit_tests)
    target_sources(${program} PRIVATE ${CMAKE_SOURCE_DIR}/windows/binary_streams.cpp)
  endforeach()
  if(VEXO_WINDOW)
    set_target_properties(vexoedit PROPERTIES WIN32_EXECUTABLE ON)
    target_compile_definitions(vexoedit PRIVATE SDL_MAIN_HANDLED)
    target_sources(vexoedit PRIVATE ${CMAKE_SOURCE_DIR}/windows/binary_streams.cpp)
    add_test(NAME windows.window_under_wine
      COMMAND ${CMAKE_SOURCE_DIR}/windows/window_test ${CMAKE_BINARY_DIR}/bin ${CMAKE_BINARY_DIR}/wine ${CMAKE_SOURCE_DIR})
  endif()
  if(VEXO_LINUX_BIN)
    add_test(NAME windows.same_bytes_as_linux
      COMMAND ${CMAKE_SOURCE_DIR}/windows/sameness_test ${VEXO_LINUX_BIN} ${CMAKE_BINARY_DIR}/bin ${CMAKE_BINARY_DIR}/wine ${CMAKE_SOURCE_DIR})
  endif()
endmacro()

# Test files that rest on what only POSIX systems have, left out of the
# Windows build; each shows in ctest as skipped, with its reason.
set(VEXO_POSIX_ONLY_TESTS
  child_run "runs the editor as a child killed by signals at chosen moments (fork, waitpid, SIGKILL)"
  odd_files_test "FIFOs, /dev nodes and symbolic links in place of levels"
  save_faults_test "saves killed at random moments by SIGKILL, a small tmpfs mount, setpriv"
  failures_continue_test "a full tmpfs mount, modes and setpriv as another user"
  recovery_test "ends the editor by signals and by fork (Windows has tests of its own for recovery copies)"
  text_file_test "modes, owners, umask, FIFOs, hard and symbolic links, errno values, fork"
  fuzz_corpus_test "the fuzz targets work in scratch directories of POSIX (mkdtemp, setenv, st_mtim)"
  vexolevel_pipes_test "pipelines of sh"
  vexolevel_tmx_test "runs vexolevel in command lines of sh"
  script_stream_test "key scripts from FIFOs and from pipes fed by a forked writer"
  undo_budget_test "peak memory of a child run (getrusage, fork)"
  state_dir_test "owners, modes and symbolic links of the state directory (Windows has its own tests of %LOCALAPPDATA%)"
  window_e2e_test "a private X server, xdotool and signals (the window under Wine has a test of its own)")
function(vexo_leave_out_posix_tests sources_var)
  set(sources ${${sources_var}})
  set(list ${VEXO_POSIX_ONLY_TESTS})
  while(list)
    list(POP_FRONT list name reason)
    list(FILTER sources EXCLUDE REGEX "/tests/${name}\\.cpp$")
    add_test(NAME posix_only.${name} COMMAND sh -c "echo \"skipped on Windows: $1\"; exit 77" sh "${reason}")
    set_tests_properties(posix_only.${name} PROPERTIES SKIP_RETURN_CODE 77)
  endwhile()
  set(${sources_var} ${sources} PARENT_SCOPE)
endfunction()
