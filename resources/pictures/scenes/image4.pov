#version 3.7;

// The museum's building: the portico and its colonnade from the square, late morning.

#include "common.inc"
#include "building.inc"
#include "grounds.inc"

PhotoRadiosity(300, 1)

camera {
  location <-21, 2.2, -40>
  look_at <-1, 8.6, -6>
  angle 54
  right x * 550 / 388
}

SummerSky(0.8)
Sun(<-1.0, 0.75, -0.6>, 1.0, 300)

object { MuseumBuilding }

plane { y, 0 texture { Paving } }
box { <-60, -0.1, -60>, <-16, 0.05, -22> texture { Lawn } }
object { Railing(<-60, 0, -22>, <-16, 0, -22>, 1.8) }
object { Tree(11, 5) translate <-44, 0, -26> }
object { Tree(10, 6) translate <-52, 0, -12> }
object { Tree(12, 8) translate <50, 0, -20> }
TreeRow(<-70, 0, 45>, <70, 0, 45>, 12, 14, 37)

// lamp posts flanking the walk
#macro Lamp(P)
  union {
    cylinder { <0, 0, 0>, <0, 4.2, 0>, 0.08 }
    cylinder { <0, 0, 0>, <0, 0.6, 0>, 0.18 }
    sphere { <0, 4.45, 0>, 0.3 pigment { rgb <0.95, 0.93, 0.88> } finish { diffuse 0.6 specular 0.5 } }
    pigment { rgb 0.04 }
    finish { specular 0.3 roughness 0.04 }
    translate P
  }
#end
Lamp(<-8, 0, -24>)
Lamp(<8, 0, -24>)
Lamp(<-8, 0, -36>)
Lamp(<8, 0, -36>)
