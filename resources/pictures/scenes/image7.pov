#version 3.7;

// A painting: Europa carried off by the white bull. The bull swims out from the shore,
// the girl sits on its back holding a horn, her red cloak blown out; her companions
// stand on the rocks under the trees.

#include "common.inc"
#include "figures.inc"
#include "grounds.inc"

global_settings { assumed_gamma 1.0 ambient_light rgb 0.5 }

camera {
  location <0.5, 1.6, -9>
  look_at <0.2, 1.1, 0>
  angle 42
  right x * 539 / 388
}

SummerSky(0.35)
light_source { <-30, 40, -30> rgb <1.0, 0.92, 0.80> * 1.25 area_light <3, 0, 0>, <0, 3, 0>, 4, 4 adaptive 1 jitter }
light_source { <20, 10, -20> rgb <0.55, 0.6, 0.7> * 0.35 shadowless }

// the sea, rolling, with a foam crest round the bull
plane {
  y, 0
  texture {
    pigment { bozo turbulence 0.4 color_map { [0 rgb <0.03, 0.14, 0.20>] [0.6 rgb <0.06, 0.22, 0.28>] [1 rgb <0.12, 0.30, 0.32>] } scale 2 }
    normal { waves 0.5 frequency 1.5 turbulence 0.6 scale 1.2 }
    finish { diffuse 0.7 specular 0.5 roughness 0.01 reflection { 0.03 0.15 } }
  }
}
blob {
  threshold 0.5
  #declare Foam = seed(8);
  #for (I, 0, 90)
    #local A = rand(Foam) * 2 * pi;
    sphere { <cos(A) * (1.6 + rand(Foam) * 0.6), -0.06, sin(A) * (0.7 + rand(Foam) * 0.4)> + <0.3, 0, 0.5>, 0.08 + rand(Foam) * 0.08, 1 }
  #end
  texture { pigment { granite color_map { [0 rgb 0.85] [1 rgb 1] } scale 0.1 } finish { diffuse 0.9 } }
}

// the shore on the left: rocks, sand, a grove
#declare Rocks = seed(21);
union {
  blob {
    threshold 0.5
    #for (I, 0, 50)
      sphere { <-6.5 + rand(Rocks) * 3.5, rand(Rocks) * 0.8 - 0.2, rand(Rocks) * 12 - 2>, 0.6 + rand(Rocks) * 0.9, 1 }
    #end
    texture {
      pigment { granite turbulence 0.4 color_map { [0 rgb <0.38, 0.33, 0.26>] [0.5 rgb <0.56, 0.48, 0.36>] [1 rgb <0.30, 0.26, 0.20>] } scale 0.5 }
      normal { granite 0.6 scale 0.3 }
    }
  }
  box { <-14, -0.1, -3>, <-5.5, 0.35, 20> texture { pigment { granite color_map { [0 rgb <0.70, 0.60, 0.42>] [1 rgb <0.82, 0.72, 0.52>] } scale 0.2 } } }
}
object { Tree(5.5, 3) translate <-6.8, 0.3, 2> }
object { Tree(6.5, 4) translate <-8.5, 0.3, 6> }
object { Tree(5.0, 9) translate <-6.2, 0.3, 9> }
// far headland and mountains on the horizon
#declare Hills = seed(33);
blob {
  threshold 0.5
  #for (I, 0, 30)
    sphere { <-60 + I * 6 + rand(Hills) * 3, -4, 120 + rand(Hills) * 30>, 8 + rand(Hills) * 8, 1 }
  #end
  texture { pigment { rgb <0.45, 0.52, 0.58> } finish { diffuse 0.6 ambient 0.3 } }
}

// the companions on the shore, waving
#declare Maid = StandingPose();
#declare Maid[JRElbow] = <0.3, 1.62, 0>;
#declare Maid[JRHand] = <0.36, 1.88, 0>;
#for (I, 0, 1)
  #if (I = 0) #local Hair = FairHair; #else #local Hair = DarkHair; #end
  union {
    object { Figure(Maid, 0.95, Skin, Hair, <1, 0, -0.3>) }
    blob {
      threshold 0.5
      Limb(<0, 1.25, 0>, <0, 0.15, 0>, 0.17)
      Limb(<-0.1, 0.6, 0>, <-0.2, 0.05, 0>, 0.13)
      Limb(<0.1, 0.6, 0>, <0.18, 0.05, 0>, 0.13)
      texture { Cloth((I = 0 ? <0.80, 0.74, 0.62> : <0.20, 0.35, 0.55>), 0.6) }
    }
    scale 0.95
    rotate y * (60 - I * 30)
    translate <-6.4 - I * 1.0, 0.35, 5 + I * 1.2>
  }
#end

// The white bull, swimming to the right, its head turned back towards the shore.
#declare BullWhite = texture {
  pigment { granite color_map { [0 rgb <0.92, 0.90, 0.86>] [1 rgb <0.98, 0.97, 0.94>] } scale 0.3 }
  normal { wrinkles 0.1 scale 0.05 }
  finish { diffuse 0.85 specular 0.15 roughness 0.05 }
}
#declare Bull = union {
  blob {
    threshold 0.5
    Lump(<0, 0.2, 0>, 0.55, <1.8, 0.85, 0.85>)
    Lump(<0.7, 0.35, 0>, 0.48, <1, 1.1, 0.95>)
    Limb(<0.8, 0.5, 0>, <1.25, 0.8, -0.2>, 0.3)
    Limb(<1.25, 0.8, -0.2>, <1.55, 0.72, -0.45>, 0.2)
    Lump(<1.62, 0.66, -0.52>, 0.13, <1, 0.9, 1.2>)
    // forelegs reaching out in the water, hind legs trailing
    Limb(<0.75, 0.0, -0.2>, <1.3, -0.15, -0.35>, 0.12)
    Limb(<0.75, 0.0, 0.2>, <1.2, 0.05, 0.1>, 0.12)
    Limb(<-0.75, 0.0, -0.2>, <-1.3, -0.2, -0.3>, 0.13)
    // tail
    Limb(<-0.95, 0.35, 0>, <-1.35, 0.45, 0.1>, 0.04)
    texture { BullWhite }
  }
  // horns, gilded
  #for (S, -1, 1, 2)
    sphere_sweep {
      cubic_spline 4,
      <1.3, 0.8, -0.2 + S * 0.2>, 0.04,
      <1.35, 0.95, -0.35 + S * 0.22>, 0.035,
      <1.42, 1.1, -0.4 + S * 0.18>, 0.02,
      <1.5, 1.18, -0.45 + S * 0.1>, 0.008
      pigment { rgb <0.80, 0.62, 0.25> }
      finish { specular 0.6 metallic roughness 0.02 }
    }
  #end
  sphere { <1.58, 0.78, -0.62>, 0.025 pigment { rgb 0.05 } }
  // a garland of flowers round its neck
  #declare Fl = seed(2);
  #for (I, 0, 14)
    #local A = I / 14 * 2 * pi;
    sphere { <1.05, 0.7, -0.1> + <sin(A) * 0.12, cos(A) * 0.32, sin(A) * 0.34>, 0.05 pigment { rgb (rand(Fl) > 0.5 ? <0.85, 0.2, 0.25> : <0.95, 0.85, 0.3>) } }
  #end
}
object { Bull rotate y * -10 translate <0.6, -0.02, 0.5> }

// Europa sits sideways on its back, one hand on a horn, the other holding her blown cloak.
#declare Rider = array[16] {
  <0.05, 1.62, -0.05>, <0.05, 1.48, -0.02>, <0.04, 1.3, 0>, <0.0, 1.02, 0>,
  <-0.15, 1.42, 0>, <-0.3, 1.62, -0.05>, <-0.35, 1.85, -0.1>,
  <0.2, 1.42, 0>, <0.4, 1.3, -0.12>, <0.62, 1.25, -0.28>,
  <-0.09, 0.98, -0.05>, <-0.1, 0.95, -0.45>, <-0.05, 0.5, -0.55>,
  <0.09, 0.98, -0.05>, <0.1, 0.92, -0.42>, <0.16, 0.48, -0.5>
}
union {
  object { Figure(Rider, 0.95, Skin, FairHair, <-1, 0, -0.6>) }
  // white shift over her lap
  blob {
    threshold 0.5
    Lump(<0.03, 1.22, 0>, 0.14, <1, 1.3, 0.8>)
    Limb(<0, 1.0, -0.05>, <0, 0.92, -0.45>, 0.14)
    Limb(<0, 0.92, -0.45>, <0.05, 0.55, -0.52>, 0.11)
    texture { Cloth(<0.92, 0.88, 0.80>, 0.5) }
  }
  // the red cloak billowing from her raised hand behind her
  sphere_sweep {
    cubic_spline 6,
    <-0.3, 1.9, -0.05>, 0.02,
    <-0.35, 1.85, -0.1>, 0.06,
    <-0.6, 1.95, 0.1>, 0.2,
    <-0.9, 1.75, 0.25>, 0.26,
    <-1.15, 1.45, 0.3>, 0.18,
    <-1.3, 1.3, 0.3>, 0.02
    scale <1, 1, 0.35>
    texture { Cloth(<0.70, 0.10, 0.08>, 0.8) }
  }
  translate <0.4, -0.02, 0.4>
}
