#version 3.7;

// A painting: Europa carried off by the white bull. The bull swims out from the shore with
// its head turned back; the girl sits on its back, one hand on it, the other holding up her
// red cloak, which the wind fills like a sail. Her companions call after her from the rocks.

#include "common.inc"
#include "figures.inc"
#include "grounds.inc"

global_settings { assumed_gamma 1.0 ambient_light rgb 0.3 }

camera {
  location <0.3, 1.5, -8>
  look_at <-0.4, 1.05, 0>
  angle 45
  right x * 539 / 388
}

SummerSky(0.4)
light_source { <-40, 30, -25> rgb <1.0, 0.90, 0.76> * 1.45 area_light <3, 0, 0>, <0, 3, 0>, 4, 4 adaptive 1 jitter }
light_source { <20, 12, -20> rgb <0.55, 0.62, 0.75> * 0.35 shadowless }

// the sea: deep green-blue, darker far off, rolling waves with glints
plane {
  y, 0
  texture {
    pigment {
      gradient z
      color_map { [0 rgb <0.05, 0.20, 0.22>] [1 rgb <0.03, 0.10, 0.18>] }
      scale 60
    }
    normal { waves 0.7 frequency 1.3 turbulence 0.7 scale <1.6, 1, 0.9> }
    finish { diffuse 0.55 specular 0.6 roughness 0.006 reflection 0.05 }
  }
}
// foam round the swimming bull, thinning outwards
#declare FoamBits = pigment {
  bozo
  turbulence 0.9
  color_map { [0 rgbt 1] [0.5 rgbt 1] [0.65 rgbt <0.95, 0.97, 0.98, 0.5>] [1 rgbt <1, 1, 1, 0>] }
  scale <0.12, 1, 0.06>
}
disc {
  0, y, 1
  texture { pigment { spherical pigment_map { [0 rgbt 1] [0.7 FoamBits] [1 FoamBits] } } finish { diffuse 0.9 } }
  scale <2.3, 1, 1.0>
  translate <0.5, 0.015, 0.45>
  no_shadow
}

// the shore on the left: a bank of sand, rocks, a grove
#declare Rocks = seed(21);
blob {
  threshold 0.5
  #for (I, 0, 45)
    sphere { <-7.5 + rand(Rocks) * 4.2, rand(Rocks) * 0.6 - 0.3, rand(Rocks) * 14 - 1>, 0.5 + rand(Rocks) * 0.9, 1 }
  #end
  texture {
    pigment { granite turbulence 0.4 color_map { [0 rgb <0.34, 0.29, 0.22>] [0.5 rgb <0.52, 0.44, 0.32>] [1 rgb <0.26, 0.22, 0.17>] } scale 0.5 }
    normal { granite 0.6 scale 0.3 }
  }
}
box { <-16, -0.1, 1>, <-5.0, 0.32, 30> rotate z * 2 texture { pigment { granite color_map { [0 rgb <0.62, 0.52, 0.36>] [1 rgb <0.76, 0.66, 0.48>] } scale 0.2 } } }
object { Tree(6.0, 3) translate <-7.4, 0.3, 3.5> }
object { Tree(7.0, 4) translate <-9.5, 0.3, 7> }
object { Tree(5.5, 9) translate <-6.6, 0.3, 10> }
// far mountains on the horizon, blue with distance
#declare Hills = seed(33);
blob {
  threshold 0.5
  #for (I, 0, 24)
    sphere { 0, 10 + rand(Hills) * 10, 1 scale <3, 0.7 + rand(Hills) * 0.5, 1> translate <-80 + I * 8 + rand(Hills) * 4, -5, 160 + rand(Hills) * 40> }
  #end
  texture { pigment { rgb <0.50, 0.58, 0.68> } finish { diffuse 0.4 ambient 0.8 } }
}

// the companions on the beach, one with her arm raised
#declare Maid = StandingPose();
#declare Maid[JRElbow] = <0.3, 1.62, 0>;
#declare Maid[JRHand] = <0.36, 1.88, 0>;
#for (I, 0, 1)
  #if (I = 0) #local Hair = FairHair; #local Gown = <0.80, 0.74, 0.62>; #else #local Hair = DarkHair; #local Gown = <0.22, 0.36, 0.58>; #end
  union {
    object { Figure(Maid, 0.95, Skin, Hair, <1, 0, -0.3>) }
    blob {
      threshold 0.5
      Lump(<0.01, 1.28, 0>, 0.15, <1.05, 1.2, 0.75>)
      Limb(<0, 1.2, 0>, <0, 0.15, 0>, 0.17)
      Limb(<-0.1, 0.6, 0>, <-0.2, 0.05, 0>, 0.13)
      Limb(<0.1, 0.6, 0>, <0.18, 0.05, 0>, 0.13)
      texture { Cloth(Gown, 0.6) }
    }
    scale 0.95
    rotate y * (50 - I * 30)
    translate <-4.6 - I * 1.1, 0.3, 5.5 + I * 1.2>
  }
#end

// The white bull, swimming to the right, low in the water, its head turned to the viewer.
#declare BullWhite = texture {
  pigment { granite color_map { [0 rgb <0.90, 0.88, 0.84>] [1 rgb <0.98, 0.97, 0.94>] } scale 0.3 }
  normal { wrinkles 0.12 scale 0.06 }
  finish { diffuse 0.85 specular 0.15 roughness 0.05 }
}
#declare Bull = union {
  blob {
    threshold 0.5
    Lump(<-0.1, 0.25, 0>, 0.5, <2.0, 0.9, 0.9>)
    Lump(<0.55, 0.5, 0>, 0.42, <1.1, 1.05, 0.95>)
    Lump(<-0.75, 0.3, 0>, 0.38, <1.1, 1, 1>)
    Limb(<0.65, 0.55, 0>, <1.05, 0.78, -0.15>, 0.27)
    Lump(<0.85, 0.32, -0.12>, 0.2, <1, 1.4, 0.7>)
    Limb(<1.08, 0.88, -0.2>, <1.2, 0.62, -0.5>, 0.15)
    Lump(<1.22, 0.55, -0.55>, 0.12, <1.1, 0.9, 1.1>)
    // forelegs paddling, one lifted out of the water
    Limb(<0.7, 0.15, -0.25>, <1.1, 0.18, -0.5>, 0.1)
    Limb(<1.1, 0.18, -0.5>, <1.25, -0.1, -0.55>, 0.08)
    Limb(<0.7, 0.0, 0.2>, <1.0, -0.2, 0.2>, 0.1)
    // tail lashing behind
    Limb(<-1.05, 0.45, 0>, <-1.4, 0.6, -0.1>, 0.04)
    texture { BullWhite }
  }
  // ears, horns, eyes, nostrils
  #for (S, -1, 1, 2)
    sphere { 0, 0.06 scale <0.5, 0.6, 1.4> rotate y * (S * 40) translate <1.05 + S * 0.02, 0.9, -0.2 + S * 0.17> texture { BullWhite } }
    sphere_sweep {
      cubic_spline 5,
      <1.1, 0.92, -0.22 + S * 0.02>, 0.04,
      <1.12, 0.96, -0.22 + S * 0.1>, 0.038,
      <1.16, 1.08, -0.24 + S * 0.24>, 0.026,
      <1.2, 1.22, -0.3 + S * 0.26>, 0.012,
      <1.22, 1.3, -0.35 + S * 0.24>, 0.004
      pigment { rgb <0.85, 0.70, 0.35> }
      finish { specular 0.7 metallic roughness 0.02 }
    }
    sphere { <1.16 + S * 0.07, 0.74, -0.47>, 0.02 pigment { rgb 0.04 } }
  #end
  sphere { <1.24, 0.5, -0.66>, 0.06 scale <1.2, 0.7, 0.5> pigment { rgb <0.75, 0.55, 0.52> } }
  // a garland of flowers round its neck
  #declare Fl = seed(2);
  #for (I, 0, 18)
    #local A = I / 18 * 2 * pi;
    sphere { <0.9, 0.62, -0.08> + <sin(A) * 0.08, cos(A) * 0.3, sin(A) * 0.32>, 0.045 pigment { rgb (rand(Fl) > 0.5 ? <0.85, 0.2, 0.25> : <0.95, 0.85, 0.3>) } }
  #end
}
object { Bull translate <0.55, -0.12, 0.45> }

// Europa sits sideways on its back, facing us, her legs down its near flank.
#declare Rider = array[16] {
  <-0.04, 1.47, -0.03>, <-0.02, 1.34, 0>, <0, 1.16, 0.02>, <0.04, 0.88, 0.02>,
  <-0.15, 1.28, 0.02>, <-0.36, 1.5, 0.02>, <-0.42, 1.76, 0.06>,
  <0.16, 1.28, 0.0>, <0.3, 1.05, -0.12>, <0.38, 0.84, -0.16>,
  <-0.05, 0.84, -0.05>, <-0.02, 0.78, -0.46>, <-0.08, 0.32, -0.55>,
  <0.12, 0.84, -0.05>, <0.18, 0.76, -0.44>, <0.16, 0.3, -0.5>
}
#declare Cloak = texture { Cloth(<0.72, 0.10, 0.07>, 0.8) }
union {
  object { Figure(Rider, 0.95, Skin, FairHair, <-0.7, 0, -1>) }
  // hair blown towards the shore
  sphere_sweep {
    cubic_spline 5,
    <0.02, 1.55, 0.04>, 0.04, <-0.02, 1.5, 0.06>, 0.07, <-0.14, 1.44, 0.1>, 0.06, <-0.26, 1.4, 0.12>, 0.03, <-0.34, 1.38, 0.12>, 0.01
    texture { FairHair }
  }
  // white shift: bodice and the skirt over her lap and knees
  blob {
    threshold 0.5
    Lump(<0.01, 1.12, 0.02>, 0.14, <1.05, 1.35, 0.8>)
    Lump(<0.04, 0.88, 0.0>, 0.15, <1.1, 0.8, 0.9>)
    Limb(<0.04, 0.84, -0.05>, <0.08, 0.77, -0.45>, 0.14)
    Limb(<0.08, 0.77, -0.45>, <0.04, 0.4, -0.53>, 0.12)
    texture { Cloth(<0.93, 0.90, 0.84>, 0.5) }
  }
  // the cloak, held at one corner, filled by the wind and streaming out behind her
  #macro CloakPoint(U, V)
    (<-0.42, 1.78, 0.06> * (1 - U) + <0.75, 1.55, 0.5> * U) * (1 - V) + (<-0.85, 1.0, 0.3> * (1 - U) + <0.55, 0.95, 0.55> * U) * V
      + <0.1, 0.3, 0.75> * sin(pi * U) * sin(pi * V) + <0, 0.15, 0> * sin(pi * U) * (1 - V)
  #end
  bicubic_patch {
    type 1 flatness 0.001 u_steps 4 v_steps 4,
    #for (V, 0, 3)
      #for (U, 0, 3)
        CloakPoint(U / 3, V / 3) #if (U < 3 | V < 3) , #end
      #end
    #end
    texture { Cloak }
    interior_texture { Cloth(<0.52, 0.06, 0.05>, 0.8) }
  }
  translate <0.45, -0.02, 0.4>
}
