#include "stage/button.h"
