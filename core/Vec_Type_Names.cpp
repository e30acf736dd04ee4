/*
 * Defines the static name table of each Vec2 and Vec3 instance, one number and one name apiece.
 * Vec2 numbers start at 100 and Vec3 numbers at 200, and both families list the element types in
 * the same order, so the same element type has the same offset in each: uInt8 is 105 and 205. A
 * new element type needs an entry in both runs to keep them parallel.
 */
#include "core/Keyword_Table.h"
#include "core/Vec2.h"
#include "core/Vec3.h"

// Every Vec2 and Vec3 instance knows its own name: the template name, then
// the element type in angle brackets, bare for float.

const Keyword_Table Vec2<float>::Type_Names{{100, "Vec2"}};
const Keyword_Table Vec3<float>::Type_Names{{200, "Vec3"}};
// The float tables above take no template<> because Vec2<float> and Vec3<float> are full
// specialisations themselves; from here on, single members of the general template are
// specialised.
template <>
const Keyword_Table Vec2<double>::Type_Names{{101, "Vec2<double>"}};
template <>
const Keyword_Table Vec2<uInt64>::Type_Names{{102, "Vec2<uInt64>"}};
template <>
const Keyword_Table Vec2<uInt32>::Type_Names{{103, "Vec2<uInt32>"}};
template <>
const Keyword_Table Vec2<uInt16>::Type_Names{{104, "Vec2<uInt16>"}};
template <>
const Keyword_Table Vec2<uInt8>::Type_Names{{105, "Vec2<uInt8>"}};
template <>
const Keyword_Table Vec2<Int64>::Type_Names{{106, "Vec2<Int64>"}};
template <>
const Keyword_Table Vec2<Int32>::Type_Names{{107, "Vec2<Int32>"}};
template <>
const Keyword_Table Vec2<Int16>::Type_Names{{108, "Vec2<Int16>"}};
template <>
const Keyword_Table Vec2<Int8>::Type_Names{{109, "Vec2<Int8>"}};
template <>
const Keyword_Table Vec3<double>::Type_Names{{201, "Vec3<double>"}};
template <>
const Keyword_Table Vec3<uInt64>::Type_Names{{202, "Vec3<uInt64>"}};
template <>
const Keyword_Table Vec3<uInt32>::Type_Names{{203, "Vec3<uInt32>"}};
template <>
const Keyword_Table Vec3<uInt16>::Type_Names{{204, "Vec3<uInt16>"}};
template <>
const Keyword_Table Vec3<uInt8>::Type_Names{{205, "Vec3<uInt8>"}};
template <>
const Keyword_Table Vec3<Int64>::Type_Names{{206, "Vec3<Int64>"}};
template <>
const Keyword_Table Vec3<Int32>::Type_Names{{207, "Vec3<Int32>"}};
template <>
const Keyword_Table Vec3<Int16>::Type_Names{{208, "Vec3<Int16>"}};
template <>
const Keyword_Table Vec3<Int8>::Type_Names{{209, "Vec3<Int8>"}};
