# Puts the delivered database beside the program, unless a file is there
# already: that one holds the user's riddles.
if(NOT EXISTS "${TO}")
  get_filename_component(folder "${TO}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  file(COPY_FILE "${FROM}" "${TO}.partial")
  file(RENAME "${TO}.partial" "${TO}")
endif()
