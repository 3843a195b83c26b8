%------------------------------------------------------------------------------
% File     : modus_ponens.p
% Domain   : Multiplicative linear logic
% Problem  : Modus ponens, the premises as axioms
% Status   : Theorem
%------------------------------------------------------------------------------
fof(premise, axiom, a).

fof(rule, axiom, a -o b).

fof(modus_ponens, conjecture, b).
