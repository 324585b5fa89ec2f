# wobble_module(<target> DIR <folder> [DEPS <targets>...] [PRIVATE_DEPS <targets>...]
#               [EXCLUDE <subfolders>...])
#
# One static library per module folder. Sources are globbed so that adding a
# class is adding its .h/.cpp pair; CONFIGURE_DEPENDS re-globs on every build.
# EXCLUDE names subfolders (relative to DIR) that are libraries of their own,
# such as a back end that links SDL and GL while its module stays free of them.
# Headers are included by their path from the repository root
# ("engine/core/SceneObject.h"), so the root is the one include directory.
function(wobble_module target)
    cmake_parse_arguments(ARG "" "DIR" "DEPS;PRIVATE_DEPS;EXCLUDE" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${PROJECT_SOURCE_DIR}/${ARG_DIR}/*.cpp ${PROJECT_SOURCE_DIR}/${ARG_DIR}/*.h)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    foreach(excluded IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/${ARG_DIR}/${excluded}/")
    endforeach()
    if(NOT sources)
        # A module that has no sources yet (or only headers) is an interface target,
        # so dependants can name it before it is written.
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${target} INTERFACE ${ARG_DEPS} ${ARG_PRIVATE_DEPS} wobble_sanitize)
        return()
    endif()
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} wobble_sanitize
                                    PRIVATE ${ARG_PRIVATE_DEPS} wobble_warnings)
endfunction()

# wobble_test(<target> DIR <tests folder> DEPS <targets>...)
# One test executable per tested module; GoogleTest cases are discovered by CTest.
function(wobble_test target)
    cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${PROJECT_SOURCE_DIR}/${ARG_DIR}/*.cpp ${PROJECT_SOURCE_DIR}/${ARG_DIR}/*.h)
    if(NOT sources)
        return()
    endif()
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE ${ARG_DEPS} wobble_testing GTest::gtest GTest::gmock
                                            wobble_warnings)
    # Tests find the repository's content and fixtures through this, however they are run.
    target_compile_definitions(${target} PRIVATE WOBBLE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
endfunction()
