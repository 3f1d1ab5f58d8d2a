// LeakSanitizer suppressions for system libraries that the panels use and that
// keep allocations until the process ends: OSMesa's framebuffer records and
// the font configuration that FLTK's text drawing loads.
// Compiled into every program that links the panels in sanitizer builds; it
// names libraries only, never this project's code.
extern "C" const char *__lsan_default_suppressions() {
  return "leak:libOSMesa.so\n"
         "leak:libfontconfig.so\n";
}
