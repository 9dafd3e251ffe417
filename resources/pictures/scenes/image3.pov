#version 3.7;

// The main staircase: a broad marble flight to a landing, a narrower flight on to the
// upper floor, stone balustrades on both sides, lit from a glazed ceiling.

#include "common.inc"

PhotoRadiosity(400, 2)

camera {
  location <1.0, 1.55, -5.2>
  look_at <-0.1, 3.4, 8>
  angle 60
  right x * 324 / 420
}

sky_sphere { pigment { gradient y color_map { [0 rgb <0.85, 0.88, 0.95>] [1 rgb <0.5, 0.65, 0.92>] } } }
light_source {
  <-4, 50, 10>
  Daylight * 1.3
  area_light <8, 0, 0>, <0, 0, 8>, 5, 5
  adaptive 1 jitter circular orient
}
// daylight from the tall window behind the upper floor
light_source {
  <0, 9, 30>
  rgb <0.9, 0.92, 1.0> * 0.6
  area_light <6, 0, 0>, <0, 6, 0>, 4, 4
  adaptive 1 jitter
}

#declare StepMarble = texture { Marble(<0.90, 0.88, 0.84>, 0.6) }
#declare RailMarble = texture { Marble(<0.88, 0.86, 0.80>, 0.4) }
#declare Carpet = texture {
  pigment { granite color_map { [0 rgb <0.36, 0.04, 0.04>] [1 rgb <0.48, 0.07, 0.06>] } scale 0.02 }
  normal { granite 0.4 scale 0.01 }
  finish { diffuse 0.8 specular 0 }
}
#declare Cream = texture { WallPaint(<0.86, 0.80, 0.68>) }
#declare Rise = 0.16;
#declare Tread = 0.34;
#declare Steps = 14;

#macro Flight(Z0, Y0, HalfW)
  union {
    #for (I, 0, Steps - 1)
      box { <-HalfW, Y0 - 0.3, Z0 + I * Tread>, <HalfW, Y0 + (I + 1) * Rise, Z0 + (I + 1) * Tread> texture { StepMarble } }
      // nosing
      box { <-HalfW, Y0 + (I + 1) * Rise - 0.04, Z0 + I * Tread - 0.03>, <HalfW, Y0 + (I + 1) * Rise, Z0 + I * Tread + 0.02> texture { StepMarble } }
      // carpet runner
      box { <-HalfW * 0.55, Y0 + (I + 1) * Rise, Z0 + I * Tread>, <HalfW * 0.55, Y0 + (I + 1) * Rise + 0.012, Z0 + (I + 1) * Tread> texture { Carpet } }
      box { <-HalfW * 0.55, Y0 + I * Rise, Z0 + I * Tread - 0.012>, <HalfW * 0.55, Y0 + (I + 1) * Rise + 0.012, Z0 + I * Tread> texture { Carpet } }
    #end
  }
#end

#declare Baluster = lathe {
  cubic_spline 12,
  <0.0, -0.1>, <0.07, 0.0>, <0.07, 0.06>, <0.05, 0.1>, <0.045, 0.18>, <0.085, 0.36>,
  <0.06, 0.56>, <0.035, 0.64>, <0.06, 0.7>, <0.07, 0.74>, <0.0, 0.78>, <0.0, 0.8>
  texture { RailMarble }
}

// A run of balustrade from A to B (same x), sloped or level, with newel posts at the ends.
#macro Balustrade(A, B)
  #local D = B - A;
  #local Len = vlength(D);
  #local Slope = degrees(atan2(D.y, D.z));
  #local N = int(Len / 0.26);
  union {
    box { <-0.14, -0.02, 0>, <0.14, 0.12, vlength(<0, D.y, D.z>)> rotate x * -Slope translate A texture { RailMarble } }
    box { <-0.16, 0.88, 0>, <0.16, 1.0, vlength(<0, D.y, D.z>)> rotate x * -Slope translate A texture { RailMarble } }
    #for (I, 1, N - 1)
      object { Baluster translate A + D * I / N + y * 0.12 }
    #end
    #for (P, 0, 1)
      union {
        box { <-0.24, 0, -0.24>, <0.24, 1.1, 0.24> }
        box { <-0.28, 1.1, -0.28>, <0.28, 1.2, 0.28> }
        sphere { <0, 1.38, 0>, 0.17 }
        cylinder { <0, 1.2, 0>, <0, 1.25, 0>, 0.12 }
        texture { RailMarble }
        translate (P = 0 ? A : B) - y * 0.02
      }
    #end
  }
#end

#declare LandingY = Steps * Rise;
#declare FlightLen = Steps * Tread;
#declare LandingZ0 = FlightLen;
#declare LandingZ1 = FlightLen + 2.8;
#declare UpperY = 2 * LandingY;
#declare UpperZ = LandingZ1 + FlightLen;

// floors and the two flights
box { <-6, -0.1, -8>, <6, 0, 0> texture { checker texture { StepMarble } texture { Marble(<0.45, 0.40, 0.36>, 0.5) } scale 0.7 } }
object { Flight(0, 0, 3.0) }
box { <-6, LandingY - 0.4, LandingZ0>, <6, LandingY, LandingZ1> texture { StepMarble } }
box { <-3.0 * 0.55, LandingY, LandingZ0>, <3.0 * 0.55, LandingY + 0.012, LandingZ1> texture { Carpet } }
object { Flight(LandingZ1, LandingY, 2.4) }
box { <-6, UpperY - 0.4, UpperZ>, <6, UpperY, UpperZ + 6> texture { StepMarble } }
box { <-2.4 * 0.55, UpperY, UpperZ>, <2.4 * 0.55, UpperY + 0.012, UpperZ + 6> texture { Carpet } }
// the solid stringers under the flights
box { <-3.0, -0.01, 0>, <3.0, LandingY, LandingZ0> texture { StepMarble } clipped_by { plane { <0, 1, -Rise / Tread>, 0 } } }

// balustrades
object { Balustrade(<-3.15, 0, 0.1>, <-3.15, LandingY, LandingZ0>) }
object { Balustrade(<3.15, 0, 0.1>, <3.15, LandingY, LandingZ0>) }
object { Balustrade(<-2.55, LandingY, LandingZ1>, <-2.55, UpperY, UpperZ>) }
object { Balustrade(<2.55, LandingY, LandingZ1>, <2.55, UpperY, UpperZ>) }
// the landing's side runs, level, stepping back to the narrower flight
object { Balustrade(<-3.15, LandingY, LandingZ0>, <-3.15, LandingY, LandingZ1 - 0.3>) }
object { Balustrade(<3.15, LandingY, LandingZ0>, <3.15, LandingY, LandingZ1 - 0.3>) }


// walls with pilasters and round-headed niches; the upper floor opens under an arch
#declare WallH = 12;
union {
  box { <-6.5, -0.1, -8>, <-6, WallH, UpperZ + 6> }
  box { <6, -0.1, -8>, <6.5, WallH, UpperZ + 6> }
  difference {
    box { <-6.5, -0.1, UpperZ + 6>, <6.5, WallH, UpperZ + 6.5> }
    union {
      box { <-2.6, UpperY, UpperZ + 5>, <2.6, UpperY + 4.5, UpperZ + 7> }
      cylinder { <0, UpperY + 4.5, UpperZ + 5>, <0, UpperY + 4.5, UpperZ + 7>, 2.6 }
    }
  }
  texture { Cream }
}
// beyond the arch: a bright gallery with a tall window
box { <-8, UpperY, UpperZ + 6.5>, <8, UpperY + 0.01, UpperZ + 20> texture { StepMarble } }
box { <-8, UpperY, UpperZ + 14>, <8, WallH, UpperZ + 14.5> texture { Cream } }
box { <-2, UpperY + 0.6, UpperZ + 13.9>, <2, UpperY + 6, UpperZ + 14.6> pigment { rgb <1.0, 1.0, 0.98> } finish { emission 1.2 diffuse 0 } }
#for (S, -1, 1, 2)
  #for (I, 0, 4)
    union {
      box { <-0.4, 0, -0.15>, <0.4, WallH - 1.2, 0> }
      box { <-0.55, WallH - 1.5, -0.25>, <0.55, WallH - 1.2, 0> }
      box { <-0.55, 0, -0.25>, <0.55, 0.5, 0> }
      texture { Cream }
      rotate y * (S * 90)
      translate <S * 6, 0, -4 + I * 4.6>
    }
  #end
  // niches with urns
  #for (I, 0, 1)
    #local Z = -1.7 + I * 4.6;
    difference {
      box { <-0.9, 0, -0.1>, <0.9, 3.4, 0.0> }
      union { box { <-0.7, 0.8, -1>, <0.7, 2.6, 1> } cylinder { <0, 2.6, -1>, <0, 2.6, 1>, 0.7 } }
      texture { Cream }
      rotate y * (S * 90)
      translate <S * 5.9, 1.2 + I * 1.2, Z>
    }
    lathe {
      cubic_spline 9, <0, 0>, <0.18, 0.02>, <0.1, 0.1>, <0.12, 0.3>, <0.32, 0.6>, <0.3, 0.85>, <0.2, 1.0>, <0.24, 1.05>, <0, 1.06>
      texture { Plaster }
      translate <S * 5.75, 2.0 + I * 1.2, Z>
    }
  #end
#end
// cornice and a coffered ceiling with a long skylight
box { <-6, WallH - 1.2, -8>, <-5.5, WallH - 0.8, UpperZ + 6> texture { Cream } }
box { <5.5, WallH - 1.2, -8>, <6, WallH - 0.8, UpperZ + 6> texture { Cream } }
difference {
  box { <-6, WallH - 0.2, -8>, <6, WallH + 0.3, UpperZ + 6> }
  box { <-3, WallH - 1, -3>, <3, WallH + 1, UpperZ + 2> }
  texture { Cream }
}
box {
  <-3, WallH + 0.1, -3>, <3, WallH + 0.11, UpperZ + 2>
  pigment { rgbt <0.97, 0.97, 1.0, 0.55> }
  finish { diffuse 0.3 emission 0.5 }
  no_shadow
}
#for (I, 0, 24)
  box { <-3, WallH, -3 + I * 0.9>, <3, WallH + 0.1, -3 + I * 0.9 + 0.06> pigment { rgb 0.2 } }
#end
// bronze lamps on the lowest newels
#for (S, -1, 1, 2)
  union {
    cylinder { <0, 1.5, 0>, <0, 2.6, 0>, 0.05 }
    sphere { <0, 2.75, 0>, 0.16 pigment { rgb <1, 0.97, 0.9> } finish { emission 0.6 } }
    pigment { rgb <0.25, 0.17, 0.08> }
    finish { specular 0.5 roughness 0.02 metallic }
    translate <S * 3.15, 0, 0.1>
  }
#end
