/*
 * Creates the shared fake renderer on first use, never deletes it, and initialises the application
 * whenever it is not.
 */
#include "Fake_Renderer.h"

#include "PelmWindows/CPwApplication.h"

Fake_Renderer &Test_Renderer() {
  static Fake_Renderer *const renderer = new Fake_Renderer;
  return *renderer;
}

CPwApplication &Test_Application() {
  CPwApplication &application = CPwApplication::Instance();
  if (!application.IsInitialised()) {
    application.Init(&Test_Renderer());
  }
  return application;
}
