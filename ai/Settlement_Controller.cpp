#include "ai/Settlement_Controller.h"

Settlement_Controller::~Settlement_Controller() = default;
