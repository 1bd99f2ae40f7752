// A vort script: mission times built with the script language, then the small fault tree of
// tree.sbe quantified at each of them. Run it from the folder that holds tree.sbe.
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
load model "tree.sbe";
build BDD top;
// The probability of the top event at the end of each year, into yearly.txt.
compute probability top output = "yearly.txt";
