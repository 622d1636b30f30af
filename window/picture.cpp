/*
 * Holds the defaulted destructor of Picture, defined outside the class.
 */
#include "picture.h"

Picture::~Picture() = default;
