%------------------------------------------------------------------------------
% File     : de_morgan.p
% Domain   : Multiplicative linear logic
% Problem  : The dual of a tensor is the par of the duals, with the units
% Status   : Theorem
%------------------------------------------------------------------------------
fof(dual_tensor, conjecture, (a * b)^ -o (a^ | b^) * (1 -o bot^)).
