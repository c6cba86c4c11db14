# The layer check on small trees built here: each case writes one file into an otherwise clean
# tree and expects the check to pass or to fail naming that file's include.
# Run as: cmake -DCHECK=<cmake/check_layers.cmake> -DWORK=<scratch folder> -P <this>.
set(failures "")

# case(name file line expectation): expectation is "pass" or "fail".
function(case name file line expectation)
    set(root "${WORK}/${name}")
    file(REMOVE_RECURSE "${root}")
    foreach(folder core shell simulation figure bootstrap crosslag app)
        file(WRITE "${root}/${folder}/own.h" "#pragma once\n#include \"${folder}/other.h\"\n")
    endforeach()
    file(WRITE "${root}/${file}" "#pragma once\n${line}\n")
    execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} -P ${CHECK}
                    RESULT_VARIABLE result ERROR_VARIABLE output)
    if(expectation STREQUAL "pass" AND NOT result EQUAL 0)
        list(APPEND failures "${name}: refused\n${output}")
    elseif(expectation STREQUAL "fail")
        if(result EQUAL 0)
            list(APPEND failures "${name}: passed")
        elseif(NOT output MATCHES "${file}: ${line}")
            list(APPEND failures "${name}: the message does not name ${file}\n${output}")
        endif()
    endif()
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

case(analysis_on_lower_layers figure/window.cpp "#include \"shell/seams.h\"" pass)
case(analysis_on_core figure/drawing.h "#include <core/module1.h>" pass)
case(app_on_every_analysis app/app.cpp "#include \"simulation/dialog.h\"" pass)
case(analysis_on_another figure/window.cpp "#include \"simulation/dialog.h\"" fail)
case(analysis_on_another_angled bootstrap/run.h "#include <crosslag/bar.h>" fail)
case(analysis_on_app crosslag/window.cpp "#include \"app/app.h\"" fail)
case(shell_on_analysis shell/stats.cpp "#include \"figure/window3.h\"" fail)
case(core_on_qt core/grid.cpp "#include <QString>" fail)

if(failures)
    list(JOIN failures "\n" text)
    message(FATAL_ERROR "${text}")
endif()
