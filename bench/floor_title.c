/* The floor page's program: the least a WebAssembly module does for the
   title screen, handing the page its text. */
static const char title[] = "Blikotary - hadani cisel\n\nChces instrukce (1=ano,0=ne)?\n? ";

__attribute__((export_name("title"))) const char *title_text(void) { return title; }

__attribute__((export_name("title_length"))) int title_length(void) {
  return (int)sizeof title - 1;
}
