# Warnings are errors in our own code; system headers are included with -isystem and stay quiet.
function(brindlefort_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    -Wno-missing-field-initializers
    $<$<BOOL:${BRINDLEFORT_WERROR}>:-Werror>)
endfunction()

option(BRINDLEFORT_WERROR "Treat warnings in our own code as errors" ON)
