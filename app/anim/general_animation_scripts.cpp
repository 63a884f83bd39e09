#include "app/anim/general_animation_scripts.h"

void GeneralAnimationScripts::MoveDownAnimation() {}
void GeneralAnimationScripts::MoveUpAnimation() {}
