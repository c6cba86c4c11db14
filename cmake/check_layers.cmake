# Fails when a lower folder includes a higher one (core < shell < analyses < app), or when an
# analysis includes another analysis: each stands on core and shell alone and reaches the others
# through the application's signals. core/ is the engine and includes no Qt header either.
# Run as: cmake -DROOT=<source dir> -P <this>.
set(analyses simulation figure bootstrap crosslag)
string(JOIN "|" analyses_alt ${analyses})
set(forbidden_core "^#include [<\"](shell|app|${analyses_alt})/|^#include <Q")
set(forbidden_shell "^#include [<\"](app|${analyses_alt})/")

set(violations "")
function(check_folder folder pattern)
    file(GLOB_RECURSE files "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
    foreach(file IN LISTS files)
        file(STRINGS "${file}" lines REGEX "${pattern}")
        foreach(line IN LISTS lines)
            file(RELATIVE_PATH rel "${ROOT}" "${file}")
            list(APPEND violations "${rel}: ${line}")
        endforeach()
    endforeach()
    set(violations "${violations}" PARENT_SCOPE)
endfunction()

check_folder(core "${forbidden_core}")
check_folder(shell "${forbidden_shell}")
foreach(folder IN LISTS analyses)
    set(others ${analyses})
    list(REMOVE_ITEM others ${folder})
    string(JOIN "|" others_alt app ${others})
    check_folder(${folder} "^#include [<\"](${others_alt})/")
endforeach()

if(violations)
    list(JOIN violations "\n  " text)
    message(FATAL_ERROR "A folder includes one it may not (core < shell < analyses < app; "
                        "no analysis includes another):\n  ${text}")
endif()
