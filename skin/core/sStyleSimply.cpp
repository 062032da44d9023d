#include "sStyleSimply.h"

bool aSkinChanging = false;
bool aSkinRemoving = false;
String GlobalSectionName;
