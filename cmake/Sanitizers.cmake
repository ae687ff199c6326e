# One sanitizer set for the whole build tree, so libraries and tests agree.
if(VESTREL_SANITIZE)
  string(REPLACE ";" "," _san "${VESTREL_SANITIZE}")
  add_compile_options(-fsanitize=${_san} -fno-omit-frame-pointer -g -O1)
  add_link_options(-fsanitize=${_san})
  if("undefined" IN_LIST VESTREL_SANITIZE)
    add_compile_options(-fno-sanitize-recover=undefined)
  endif()
endif()

# Fuzzing builds give every target coverage counters, so the fuzzers are guided through the
# libraries they link; only the fuzzer executables link libFuzzer's main.
if(VESTREL_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
