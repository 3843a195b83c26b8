%------------------------------------------------------------------------------
% File     : atom_o.p
% Domain   : Multiplicative linear logic
% Problem  : Chained implications over atoms named o and o_1
% Status   : Theorem
% Comments : o -o o_1 -o p is o -o (o_1 -o p).
%------------------------------------------------------------------------------
fof(o, axiom, o).
fof(o_1, hypothesis, o_1).
fof(chain, axiom, o -o o_1 -o p).
fof(goal, conjecture, p).
