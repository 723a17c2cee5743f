// Data files the race maker and the race links are tried on.
import fs from "node:fs";
import path from "node:path";
import { runDir, tempDir, variantsDir } from "./env.mjs";

// Awkward tables the program still reads: bare LF line ends (the first byte
// of every later record is lost, and a record that loses its ',' shifts its
// columns), numbers as atoi reads them, missing columns, ';;', a zero byte
// that ends the text, and more than 18 rivals.
function awkwardTables() {
  const folder = tempDir("awkward");
  const course = ["Zero,0,0,0,0,0,;", "One;;\r\nTwo,2,;", "Three,3,;", "Four,4,;",
    "Odd Course,77, 2 , +1x,-3,1200metres,9,8,7;"].join("\r\n") + "\r\nignored tail,1,2,";
  const rivals = [];
  for (let i = 0; i < 20; ++i) {
    rivals.push(`Horse ${i},x,y,z,${i % 7},${(i * 13) % 100},55,${3 + (i % 5)},j,1.0,1-1-1,` +
      `${i % 3 === 0 ? " +" : "-"}${i}abc,extra,`);
  }
  rivals[3] = ",Shifted,x,y,z,2,40,55,6,j,1,1,4,";
  rivals[4] = "Short,a,b,c,1,2,;"; // no speed columns: grade and adjustment 0
  rivals[6] = "NoLast,a,b,c,3,4,5,6,7,8,9,10"; // column 11 has no ','
  const rivalText = rivals.join(";\n") + ";\n\0Hidden,a,b,c,1,1,1,1,1,1,1,1,;\n";
  fs.writeFileSync(path.join(folder, "courseDeta.txt"), course);
  fs.writeFileSync(path.join(folder, "rival.txt"), rivalText);
  return folder;
}

// The data files the race maker is tried on: [label, a function that gives
// the folder of the two files].
export const dataCases = [["shipped", () => path.join(runDir, "deta")],
  ...fs.readdirSync(variantsDir, { withFileTypes: true }).filter((entry) => entry.isDirectory())
    .map((entry) => [entry.name, () => path.join(variantsDir, entry.name, "deta")]),
  ["awkward", awkwardTables]];
