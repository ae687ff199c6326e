# Warnings for the project's own targets; third-party headers come in as SYSTEM.
function(vestrel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()
