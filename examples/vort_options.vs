// A vort script: mission times for a later quantification, built with the script language.
// Options are script variables: "mission-time" takes the list of times computed here.
hours-per-year == 8760;
years == 5;
times == [];
year == 1;
while year <= years {
  times == append(times, year * hours-per-year);
  year == year + 1;
}
mission-time == times;
// The list holds one time per year; anything else is a fault in the script.
if count(mission-time) != years
  build stop;
// Commands of the engine (load, build, compute, print ...) come next once they are available.
skip load model "pumps.sbe";
