# One sanitizer set for the whole build tree, so libraries and tests agree.
if(VESTREL_SANITIZE)
  string(REPLACE ";" "," _san "${VESTREL_SANITIZE}")
  add_compile_options(-fsanitize=${_san} -fno-omit-frame-pointer -g -O1)
  add_link_options(-fsanitize=${_san})
  if("undefined" IN_LIST VESTREL_SANITIZE)
    add_compile_options(-fno-sanitize-recover=undefined)
  endif()
endif()
